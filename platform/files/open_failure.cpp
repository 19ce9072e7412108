/*
 * Words the reason an output did not open. The overloads for files and streams pass their status,
 * kind and error number to one shared function, which prefers its own wording for refused or
 * protected targets and otherwise uses the system's.
 */
#include "platform/files/open_failure.hpp"

#include <cstring>

namespace kestro::files {

namespace {

std::string notOpenedReason(ReplacingFile::Status status, TargetKind kind, int errorNumber) {
    switch (status) {
    case ReplacingFile::Status::Refused: return "it is " + std::string(targetKindText(kind)) + ", not a file";
    case ReplacingFile::Status::WriteProtected: return "it is write-protected";
    case ReplacingFile::Status::Open:
    case ReplacingFile::Status::NotCreated: break;
    }
    return systemErrorText(errorNumber);
}

}  // namespace

std::string systemErrorText(int errorNumber) {
    // Zero means no error was recorded, and strerror would describe it as success.
    return errorNumber != 0 ? std::string(std::strerror(errorNumber)) : std::string("unknown error");
}

std::string notOpenedReason(const ReplacingFile& file) {
    return notOpenedReason(file.status(), file.kind(), file.errorNumber());
}

std::string notOpenedReason(const ReplacingStream& stream) {
    return notOpenedReason(stream.status(), stream.kind(), stream.errorNumber());
}

}  // namespace kestro::files
