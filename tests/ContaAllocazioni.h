#pragma once

namespace calvendo::test {
// Allocations made through operator new by the whole test program so far.
long Allocazioni();
}  // namespace calvendo::test
