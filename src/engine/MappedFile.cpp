/*
 * Maps a whole file read-only when built and unmaps it when destroyed; a failed open, stat or
 * mapping leaves the object empty rather than throwing.
 */
#include "engine/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hex {

MappedFile::MappedFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // mmap refuses a zero length, so an empty file keeps null data and size 0.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            _data = static_cast<const unsigned char*>(p);
            _size = static_cast<std::size_t>(st.st_size);
        }
    }
    ::close(fd);  // the mapping outlives the descriptor
}

MappedFile::~MappedFile() {
    if (_data != nullptr) ::munmap(const_cast<unsigned char*>(_data), _size);
}

}  // namespace hex
