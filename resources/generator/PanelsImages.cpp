// Images of the message log, embedded information, options and about, under ":/JAS/Resources/".
#include "TreeWriter.h"

void AddPanelsImages(TreeWriter& w)
{
    (void)w;
}
