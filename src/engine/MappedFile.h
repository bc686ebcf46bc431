#pragma once
#include <cstddef>
#include <filesystem>

namespace hex {

// A whole file mapped read-only: its bytes straight from the page cache, without a copy or a
// read call per piece. Empty when the file cannot be opened or is empty.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const unsigned char* Data() const { return _data; }
    std::size_t Size() const { return _size; }

private:
    const unsigned char* _data = nullptr;
    std::size_t _size = 0;
};

}  // namespace hex
