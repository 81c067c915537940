/*
 * GenericException and its kinds: every failure of the GenApi-style node
 * access is thrown as one of these. what() names the feature and the
 * reason; GetSourceFileName() and GetSourceLine() tell where in this layer
 * the failure was raised.
 *
 * Threads: exceptions are values; they may be copied to and rethrown on
 * any thread.
 */
#ifndef GENICAM_GENERICEXCEPTION_H
#define GENICAM_GENERICEXCEPTION_H

#include <GenICam/gcstring.h>

#include <exception>
#include <string>

namespace GenICam_3_0 {

class GenericException : public std::exception {
public:
    GenericException(const char *pDescription, const char *pSourceFileName, unsigned int SourceLine);
    ~GenericException() throw() override = default;

    // Full text: the description followed by the exception kind.
    const char *what() const throw() override;
    // The description alone.
    const char *GetDescription() const throw();
    // Base name of the source file that raised the exception.
    const char *GetSourceFileName() const throw();
    unsigned int GetSourceLine() const throw();
    // Kind of the exception, e.g. "AccessException".
    virtual const char *GetExceptionType() const throw() { return "GenericException"; }

protected:
    void BuildWhat();

private:
    std::string m_description;
    std::string m_sourceFileName;
    unsigned int m_sourceLine;
    std::string m_what;
};

#define GENICAM_DECLARE_EXCEPTION(Kind)                                                              \
    class Kind : public GenericException {                                                           \
    public:                                                                                          \
        Kind(const char *pDescription, const char *pSourceFileName, unsigned int SourceLine)        \
            : GenericException(pDescription, pSourceFileName, SourceLine) { BuildWhat(); }          \
        const char *GetExceptionType() const throw() override { return #Kind; }                     \
    }

// A value outside [min, max] or off the increment.
GENICAM_DECLARE_EXCEPTION(OutOfRangeException);
// A node not readable or not writable in its current access mode (not
// implemented, not available, locked, read-only, write-only).
GENICAM_DECLARE_EXCEPTION(AccessException);
// An argument the node cannot take (unknown entry, wrong length, null
// buffer, malformed description).
GENICAM_DECLARE_EXCEPTION(InvalidArgumentException);
// A node description that cannot be evaluated.
GENICAM_DECLARE_EXCEPTION(PropertyException);
// A call made in the wrong state (no node map, not connected).
GENICAM_DECLARE_EXCEPTION(LogicalErrorException);
// The device did not answer or refused the transfer.
GENICAM_DECLARE_EXCEPTION(RuntimeException);
GENICAM_DECLARE_EXCEPTION(TimeoutException);

#undef GENICAM_DECLARE_EXCEPTION

} // namespace GenICam_3_0

#endif
