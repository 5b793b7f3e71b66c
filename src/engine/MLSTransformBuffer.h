#pragma once
// A large working block of the MLS transform. A large one is mapped directly (fresh pages are
// zero, so no pass is spent clearing it) and asks for huge pages, so that its scattered accesses
// need few address translations; a small one comes zero-filled from the heap. get() is null when
// memory cannot be had.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>

template <typename T>
class MLSTransformBuffer {
public:
    explicit MLSTransformBuffer(size_t count)
    {
        constexpr size_t kHugePage = size_t{2} << 20;
        const size_t bytes = count * sizeof(T);
        if (bytes >= kHugePage) {
            bytes_ = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) {
                bytes_ = 0;
                return;
            }
            madvise(p, bytes_, MADV_HUGEPAGE);
            data_ = static_cast<T*>(p);
        } else {
            data_ = static_cast<T*>(std::calloc(count, sizeof(T)));
        }
    }
    ~MLSTransformBuffer()
    {
        if (bytes_)
            munmap(data_, bytes_);
        else
            std::free(data_);
    }
    MLSTransformBuffer(const MLSTransformBuffer&) = delete;
    MLSTransformBuffer& operator=(const MLSTransformBuffer&) = delete;
    T* get() const { return data_; }

private:
    T* data_ = nullptr;
    size_t bytes_ = 0;   // mapped size, 0 for a heap block
};
