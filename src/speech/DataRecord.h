#pragma once
// The speech data builder's record of what it made: for every sample its
// path in the data folder, the phonemes it says (IPA) and the text it was
// synthesised from; and for every file it made (the samples and the
// others) its length in bytes and its CRC as POSIX cksum gives it, the last
// two fields of its line. The data script tells by it the data the builder
// made, and those damaged since (a sample emptied, the header cut).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace nb::speech {

inline constexpr const char* kPieceRecordFile = "pieces.txt";

// A file's length and its CRC as POSIX cksum reckons it (the CRC-32 of
// polynomial 04C11DB7 over the bytes, then the length's bytes, complemented):
// the record of every file made, which the data script checks with cksum.
struct FileSum {
    std::size_t bytes = 0;
    std::uint32_t crc = 0;
};

// Writes a file of the data and gives its sum; throws std::runtime_error
// when it cannot be written.
FileSum WriteDataFile(const std::filesystem::path& p, const void* data, std::size_t n);

// A sample as the record has it.
struct RecordedSample {
    std::string path;  // folder/name, without ".PCM"
    std::string ipa;   // the phonemes espeak-ng gave for it
    std::string text;  // the text synthesised
    FileSum sum;
};

// Writes the record: its first line, a line for each sample, then one for
// each other file made (its name, two empty fields, its length and sum).
void WritePieceRecord(const std::filesystem::path& file, const std::vector<RecordedSample>& samples,
                      const std::vector<std::pair<std::string, FileSum>>& made);

}  // namespace nb::speech
