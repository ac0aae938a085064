/*
 * Connects one help callback to a Help button and to F1; a dialog without a button box gets the
 * key alone.
 */
#include "QtDialogHelp.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>

#include <utility>

void AddDialogHelp(QDialog* pDialog, std::function<void()> fnHelp) {
    if (auto* pButtons = pDialog->findChild<QDialogButtonBox*>()) {
        pButtons->addButton(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
        QObject::connect(pButtons, &QDialogButtonBox::helpRequested, pDialog, fnHelp);
    }
    auto* pF1 = new QShortcut(QKeySequence(Qt::Key_F1), pDialog);
    // The last use of fnHelp, so it can be moved; the button's connection holds a copy.
    QObject::connect(pF1, &QShortcut::activated, pDialog, std::move(fnHelp));
}
