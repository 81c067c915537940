// Images of the live view, under ":/JAS/Resources/".
#include "TreeWriter.h"

void AddPreviewImages(TreeWriter& w)
{
    (void)w;
}
