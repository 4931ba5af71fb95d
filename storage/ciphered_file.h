// A FileIo that enciphers what is written and deciphers what is read, for files with an
// owner password. Transfers are whole 64-byte blocks; a read that comes back short is
// passed on as read, undeciphered (the store treats it as a short read). Locks carry no
// data and pass through.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "storage/cipher.h"
#include "vtx/file_io.h"

namespace vtx {

class CipheredFile : public FileIo {
public:
    CipheredFile(std::unique_ptr<FileIo> file, Cipher cipher)
        : m_file(std::move(file)), m_cipher(cipher) {}

    int read(std::uint64_t offset, std::span<std::uint8_t> buffer, std::size_t& bytesRead) override;
    int write(std::uint64_t offset, std::span<const std::uint8_t> data) override;
    int truncate(std::uint64_t length) override { return m_file->truncate(length); }
    int flush() override { return m_file->flush(); }
    int size(std::uint64_t& length) override { return m_file->size(length); }
    int lock(std::uint64_t offset, std::uint64_t length) override {
        return m_file->lock(offset, length);
    }
    int unlock(std::uint64_t offset, std::uint64_t length) override {
        return m_file->unlock(offset, length);
    }

private:
    std::unique_ptr<FileIo> m_file;
    Cipher m_cipher;
    std::vector<std::uint8_t> m_buffer;  // the enciphered copy of what is being written
};

// Wraps a file in the cipher of an owner password, taken without its trailing spaces; an
// empty password leaves the file as it is.
std::unique_ptr<FileIo> withOwnerPassword(std::unique_ptr<FileIo> file, std::string_view password);

}  // namespace vtx
