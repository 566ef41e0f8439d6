#include "clsSysSetting.h"
