// Images of the Features dialog and its pages, under ":/JAS/Resources/".
#include "TreeWriter.h"

void AddFeatureSettingsImages(TreeWriter& w)
{
    (void)w;
}
