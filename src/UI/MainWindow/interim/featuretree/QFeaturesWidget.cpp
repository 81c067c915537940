/*
 * Gives the panel its object name and nothing more.
 */
#include "QFeaturesWidget.h"

QFeaturesWidget::QFeaturesWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FeatureTree"));
}
