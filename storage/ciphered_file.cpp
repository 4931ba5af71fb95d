// Enciphering block transfers of a file with an owner password.
#include "storage/ciphered_file.h"

#include <cerrno>

#include "text/ascii.h"

namespace vtx {

int CipheredFile::read(std::uint64_t offset, std::span<std::uint8_t> buffer,
                       std::size_t& bytesRead) {
    const int error = m_file->read(offset, buffer, bytesRead);
    if (error == 0 && bytesRead == buffer.size() && buffer.size() % kCipherBlock == 0)
        m_cipher.decipher(buffer);
    return error;
}

int CipheredFile::write(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (data.size() % kCipherBlock != 0) return EINVAL;
    m_buffer.assign(data.begin(), data.end());
    m_cipher.encipher(m_buffer);
    return m_file->write(offset, m_buffer);
}

std::unique_ptr<FileIo> withOwnerPassword(std::unique_ptr<FileIo> file, std::string_view password) {
    const std::string_view key = txt::trimmedRight(password);
    if (key.empty()) return file;
    return std::make_unique<CipheredFile>(std::move(file), Cipher(key));
}

}  // namespace vtx
