// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One take on disk: a PCM WAV file created under a temporary name in the current directory, appended to while the
// take records, with its header sizes rewritten so that the file is playable whenever it is read, and finally
// renamed into place without replacing anything.
// Create, saveAs, discard and the destructor run on the UI thread; append and updateSizes on the writer thread
// while a take records, on the UI thread otherwise; never two at once.

#include "platform/mci/wave_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pad {

class WavFile {
public:
    // [UI] Creates the file with a 44-byte header and reserves reserveBytes of disk for it, so that a folder that
    // cannot be written or a full disk fails here. Returns nullptr and sets error (an errno value) on failure.
    static std::unique_ptr<WavFile> createTemporary(const WaveFormat& format, std::size_t reserveBytes, int& error);

    // [UI] Once the writer has stopped.
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // [writer] Appends PCM bytes; false (and lastError set) when they cannot all be written or the WAV would pass
    // 4 GiB.
    bool append(const std::byte* data, std::size_t bytes);
    // [writer, UI] (the UI once the writer has stopped) Writes the sizes of what has been appended into the header.
    bool updateSizes();
    // [writer, UI] Waits until what has been written is on the disk.
    bool flush();
    // [UI] updateSizes, cuts the file at the counted size and flushes it.
    bool finish();

    // [UI] Renames the file to name, relative to the current directory; fails with EEXIST rather than replace a file.
    // Returns 0 or an errno value; after success the file is no longer temporary.
    int saveAs(const std::string& name);
    // [UI] Deletes a temporary file; a saved one stays.
    void discard();

    // [any] Fixed when made.
    const WaveFormat& format() const { return m_format; }
    // [writer, UI] (the UI once the writer has stopped)
    std::uint64_t dataBytes() const { return m_dataBytes; }
    // [UI] The absolute path of the file as it is named now.
    const std::string& path() const { return m_path; }
    // [UI]
    bool isTemporary() const { return m_temporary; }
    int lastError() const { return m_lastError; }

private:
    WavFile(int folder, int file, std::string name, std::string path, const WaveFormat& format);

    int m_folder;  // the directory the file was created in, for the rename
    int m_file;
    std::string m_name;
    std::string m_path;
    WaveFormat m_format;
    std::uint64_t m_dataBytes = 0;
    bool m_temporary = true;
    int m_lastError = 0;
};

}  // namespace pad
