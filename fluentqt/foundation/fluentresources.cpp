#include "fluentqt/foundation/fluentresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used at global scope.
int initFluentResources()
{
    Q_INIT_RESOURCE(fluentqt_resources);
    Q_INIT_RESOURCE(fluentqt_translations);
    return 1;
}
