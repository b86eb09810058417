#pragma once

// C++20 coroutines under one set of names. Older standard libraries (libc++ 13, which the
// browser build's clang 14 uses) ship the library side only as <experimental/coroutine>; its
// types are the same, under std::experimental, where the compiler still finds the traits.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
