#pragma once

#include <atomic>
#include <version>

// std::atomic_ref for a standard library that does not have it yet (the libc++ of the
// browser build's Emscripten): the same operations on the compiler's atomic built-ins,
// which work on any suitably aligned object, as the standard's own does. It only fills
// the gap, so it is never seen where the library provides the real one.
#if !defined(__cpp_lib_atomic_ref)
namespace std {

template <class T>
class atomic_ref {
public:
    explicit atomic_ref(T& object) : object_(&object) {}
    atomic_ref(const atomic_ref&) = default;
    atomic_ref& operator=(const atomic_ref&) = delete;

    T load(memory_order order = memory_order_seq_cst) const { return __atomic_load_n(object_, builtin(order)); }
    void store(T value, memory_order order = memory_order_seq_cst) const { __atomic_store_n(object_, value, builtin(order)); }
    T fetch_or(T value, memory_order order = memory_order_seq_cst) const {
        return __atomic_fetch_or(object_, value, builtin(order));
    }
    T fetch_and(T value, memory_order order = memory_order_seq_cst) const {
        return __atomic_fetch_and(object_, value, builtin(order));
    }
    T fetch_add(T value, memory_order order = memory_order_seq_cst) const {
        return __atomic_fetch_add(object_, value, builtin(order));
    }
    bool compare_exchange_weak(T& expected, T desired, memory_order order = memory_order_seq_cst) const {
        return __atomic_compare_exchange_n(object_, &expected, desired, true, builtin(order), __ATOMIC_RELAXED);
    }

private:
    static constexpr int builtin(memory_order order) {
        switch (order) {
            case memory_order_relaxed: return __ATOMIC_RELAXED;
            case memory_order_consume: return __ATOMIC_CONSUME;
            case memory_order_acquire: return __ATOMIC_ACQUIRE;
            case memory_order_release: return __ATOMIC_RELEASE;
            case memory_order_acq_rel: return __ATOMIC_ACQ_REL;
            default: return __ATOMIC_SEQ_CST;
        }
    }

    T* object_;
};

}  // namespace std
#endif
