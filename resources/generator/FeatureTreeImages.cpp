// Images of the feature tree, under ":/JAS/Resources/".
#include "TreeWriter.h"

void AddFeatureTreeImages(TreeWriter& w)
{
    (void)w;
}
