#pragma once
// Result of loading, parsing or saving a file: a plain int code.

namespace kiv {
namespace lorb {
namespace file {

using FileError = int;

enum FileErrorCode : int {
  FileOk = 0,
  FileReadError = 1,     // the file does not exist or cannot be opened for reading
  FileWriteError = 2,    // too little free space, or the file cannot be written
  FileFormatError = 3,   // a header, table, length, CRC or version test failed
  FileModelMismatch = 4, // the data belong to another keyboard model
  FileTooLarge = 5,      // larger than the model's size limit for the category
  FileLeadByteError = 6  // user tone file with a lead byte other than 1
};

} // namespace file
} // namespace lorb
} // namespace kiv
