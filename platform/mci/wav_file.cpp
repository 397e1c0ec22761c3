// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/wav_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pad {
namespace {

constexpr std::uint32_t HeaderBytes = 44;
constexpr std::uint64_t MaxDataBytes = 0xFFFFFFFFull - (HeaderBytes - 8);

void putLe(std::byte* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

std::array<std::byte, HeaderBytes> header(const WaveFormat& f, std::uint32_t dataBytes)
{
    std::array<std::byte, HeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    putLe(h.data() + 4, HeaderBytes - 8 + dataBytes, 4);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    putLe(h.data() + 16, 16, 4);  // fmt chunk size
    putLe(h.data() + 20, 1, 2);   // integer PCM
    putLe(h.data() + 22, f.channels, 2);
    putLe(h.data() + 24, f.samplesPerSec, 4);
    putLe(h.data() + 28, f.bytesPerSec(), 4);
    putLe(h.data() + 32, f.alignment(), 2);
    putLe(h.data() + 34, f.bitsPerSample, 2);
    std::memcpy(h.data() + 36, "data", 4);
    putLe(h.data() + 40, dataBytes, 4);
    return h;
}

bool writeAll(int fd, const std::byte* data, std::size_t bytes, off_t at, bool positioned)
{
    while (bytes > 0) {
        ssize_t n = positioned ? ::pwrite(fd, data, bytes, at) : ::write(fd, data, bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        bytes -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

std::string currentFolder()
{
    std::array<char, PATH_MAX> buffer{};
    return ::getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string(".");
}

}  // namespace

std::unique_ptr<WavFile> WavFile::createTemporary(const WaveFormat& format, std::size_t reserveBytes, int& error)
{
    static std::atomic<unsigned> serial{0};
    int folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error = errno;
        return nullptr;
    }
    // The name says what the file is, so that one left by a killed process can be recognised and played.
    std::string name;
    int file = -1;
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
        name = "pad-take-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".wav";
        file = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file < 0 && errno != EEXIST)
            break;
    }
    if (file < 0) {
        error = errno;
        ::close(folder);
        return nullptr;
    }
    std::unique_ptr<WavFile> wav(new WavFile(folder, file, name, currentFolder() + "/" + name, format));
    auto h = header(format, 0);
    if (!writeAll(file, h.data(), h.size(), 0, false)) {
        error = errno;
        wav->discard();
        return nullptr;
    }
    // A reservation that the file system cannot make (no fallocate support) is no error; a full disk is.
    if (reserveBytes > 0 && ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(reserveBytes)) != 0 &&
        errno == ENOSPC) {
        error = errno;
        wav->discard();
        return nullptr;
    }
    return wav;
}

WavFile::WavFile(int folder, int file, std::string name, std::string path, const WaveFormat& format)
    : m_folder(folder),
      m_file(file),
      m_name(std::move(name)),
      m_path(std::move(path)),
      m_format(format)
{
}

WavFile::~WavFile()
{
    ::close(m_file);
    ::close(m_folder);
}

bool WavFile::append(const std::byte* data, std::size_t bytes)
{
    if (m_dataBytes + bytes > MaxDataBytes) {
        m_lastError = EFBIG;
        return false;
    }
    if (!writeAll(m_file, data, bytes, 0, false)) {
        m_lastError = errno;
        // Keep the counted size at what surely reached the file; a partial block is cut off by the header.
        return false;
    }
    m_dataBytes += bytes;
    return true;
}

bool WavFile::updateSizes()
{
    auto h = header(m_format, static_cast<std::uint32_t>(m_dataBytes));
    bool ok = writeAll(m_file, h.data() + 4, 4, 4, true) && writeAll(m_file, h.data() + 40, 4, 40, true);
    if (!ok)
        m_lastError = errno;
    return ok;
}

bool WavFile::flush()
{
    if (::fdatasync(m_file) != 0) {
        m_lastError = errno;
        return false;
    }
    return true;
}

bool WavFile::finish()
{
    if (!updateSizes())
        return false;
    // Cutting the file at the counted size gives back the disk reserved beyond it and any block cut short.
    auto end = static_cast<off_t>(HeaderBytes + m_dataBytes);
    if (::ftruncate(m_file, end) != 0 || ::lseek(m_file, end, SEEK_SET) != end || ::fdatasync(m_file) != 0) {
        m_lastError = errno;
        return false;
    }
    return true;
}

int WavFile::saveAs(const std::string& name)
{
    if (::renameat2(m_folder, m_name.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0) {
        int error = errno;
        if (error != EINVAL && error != ENOSYS)
            return error;
        // A file system without the no-replace rename: a hard link fails just the same when the name exists.
        if (::linkat(m_folder, m_name.c_str(), AT_FDCWD, name.c_str(), 0) != 0)
            return errno;
        ::unlinkat(m_folder, m_name.c_str(), 0);
    }
    m_temporary = false;
    m_path = name.front() == '/' ? name : currentFolder() + "/" + name;
    return 0;
}

void WavFile::discard()
{
    if (m_temporary)
        ::unlinkat(m_folder, m_name.c_str(), 0);
    m_temporary = false;
}

}  // namespace pad
