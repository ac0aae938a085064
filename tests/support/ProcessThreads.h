// The threads of this process, as the kernel counts them: what a test looks at to see that no
// thread was left behind, or none started.
#pragma once

#include <cstddef>

std::size_t CountThreads();
