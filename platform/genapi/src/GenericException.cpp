#include <GenICam/GenericException.h>

#include <cstring>

namespace GenICam_3_0 {

GenericException::GenericException(const char *pDescription, const char *pSourceFileName, unsigned int SourceLine)
    : m_description(pDescription ? pDescription : ""), m_sourceLine(SourceLine)
{
    // Keep the base name only: the build tree's paths mean nothing to a
    // user reading the message.
    const char *file = pSourceFileName ? pSourceFileName : "";
    const char *slash = std::strrchr(file, '/');
    m_sourceFileName = slash ? slash + 1 : file;
    BuildWhat();
}

void GenericException::BuildWhat()
{
    m_what = m_description + " : " + GetExceptionType();
}

const char *GenericException::what() const throw() { return m_what.c_str(); }
const char *GenericException::GetDescription() const throw() { return m_description.c_str(); }
const char *GenericException::GetSourceFileName() const throw() { return m_sourceFileName.c_str(); }
unsigned int GenericException::GetSourceLine() const throw() { return m_sourceLine; }

} // namespace GenICam_3_0
