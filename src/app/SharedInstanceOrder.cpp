/*
 * Runs two fixed lists over the shared data-access classes: one prepares each class's shared
 * instance with the connection, the other releases it. InitApp runs the first list once the
 * database is open, and EndApp runs the second after the database has been closed. The two treat
 * failure in opposite ways: preparing stops at the first exception and passes it on, while
 * releasing swallows exceptions class by class and goes on to the end. A class belongs in both
 * lists.
 */
#include "app/SharedInstanceOrder.h"
#include "core/SharedInstances.h"

#include "customers/clsCustomerManager.h"
#include "masters/clsPrefectureManager.h"
#include "masters/clsAssistManager.h"
#include "core/clsAutoIdsManager.h"
#include "masters/clsProducerManager.h"
#include "masters/clsStaffManager.h"
#include "customers/clsChartManager.h"
#include "masters/clsOrderManager.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsZipManager.h"
#include "customers/clsCsInsManager.h"
#include "masters/clsInsClaimManager.h"
#include "masters/clsInsManager.h"
#include "masters/clsClaimManager.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceItemManager.h"
#include "prices/clsPricePartsManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/clsMstItemManager.h"
#include "templates/clsMstMakeElmtManager.h"
#include "templates/clsMstCmpltElmtManager.h"
#include "masters/clsProcKbnManager.h"
#include "core/clsSysSettingManager.h"
#include "prices/clsBaseElmtSelectManager.h"
#include "prices/clsKDBManager.h"
#include "masters/clsOfficeManager.h"
#include "masters/clsEquipmentManager.h"

namespace {
// Lets the exception of a failing Prepare through, so that the start is given up instead of
// running on with an instance that has no connection.
template <class T>
void PrepareOne(Connection *conn)
{
    Shared<T>().Prepare(conn);
}

// Catches per class, so that one failing release does not keep the classes after it from being
// released. The catch also keeps the noexcept promise: an exception leaving this function would
// end the process.
template <class T>
void ReleaseOne() noexcept
{
    try {
        ReleaseShared<T>();
    } catch (...) {
    }
}
} // namespace

// May run several times in one process, because the database session's start-up hook is InitApp. A
// failure leaves the list half done: if clsStaffManager raises, the five classes before it are
// prepared and the later ones are not reached. Main then reports the error and calls EndApp, whose
// release list covers both.
void PrepareSharedInstances(Connection *conn)
{
    PrepareOne<clsCustomerManager>(conn);
    PrepareOne<clsPrefectureManager>(conn);
    PrepareOne<clsAssistManager>(conn);
    PrepareOne<clsAutoIdsManager>(conn);
    PrepareOne<clsProducerManager>(conn);
    PrepareOne<clsStaffManager>(conn);
    PrepareOne<clsChartManager>(conn);
    PrepareOne<clsOrderManager>(conn);
    PrepareOne<clsDoctorManager>(conn);
    PrepareOne<clsZipManager>(conn);
    PrepareOne<clsCsInsManager>(conn);
    PrepareOne<clsInsClaimManager>(conn);
    PrepareOne<clsInsManager>(conn);
    PrepareOne<clsClaimManager>(conn);
    PrepareOne<clsPriceAddManager>(conn);
    PrepareOne<clsPriceBaseManager>(conn);
    PrepareOne<clsPriceElmtManager>(conn);
    PrepareOne<clsPriceItemManager>(conn);
    PrepareOne<clsPricePartsManager>(conn);
    PrepareOne<clsCsEstimateManager>(conn);
    PrepareOne<clsMstEstimateManager>(conn);
    PrepareOne<clsCsItemManager>(conn);
    PrepareOne<clsMstItemManager>(conn);
    PrepareOne<clsCsMakeElmtManager>(conn);
    PrepareOne<clsMstMakeElmtManager>(conn);
    PrepareOne<clsCsCmpltElmtManager>(conn);
    PrepareOne<clsMstCmpltElmtManager>(conn);
    PrepareOne<clsCsEstAskManager>(conn);
    PrepareOne<clsProcKbnManager>(conn);
    // InitApp reads setting 20, the price year, through this manager right after the list has run,
    // so it has to be prepared here.
    PrepareOne<clsSysSettingManager>(conn);
    PrepareOne<clsBaseElmtSelectManager>(conn);
    PrepareOne<clsKDBManager>(conn);
    PrepareOne<clsOfficeManager>(conn);
    PrepareOne<clsEquipmentManager>(conn);
}

// Takes no connection, since EndApp has closed the database and released gDbManager by now. It
// also runs after a start that failed part way, so it goes through the whole list whatever had
// been prepared.
void ReleaseSharedInstances()
{
    // The shutdown order is the creation order, except that the staff list goes before the
    // production staff.
    ReleaseOne<clsCustomerManager>();
    ReleaseOne<clsPrefectureManager>();
    ReleaseOne<clsAssistManager>();
    ReleaseOne<clsAutoIdsManager>();
    ReleaseOne<clsStaffManager>();
    ReleaseOne<clsProducerManager>();
    ReleaseOne<clsChartManager>();
    ReleaseOne<clsOrderManager>();
    ReleaseOne<clsDoctorManager>();
    ReleaseOne<clsZipManager>();
    ReleaseOne<clsCsInsManager>();
    ReleaseOne<clsInsClaimManager>();
    ReleaseOne<clsInsManager>();
    ReleaseOne<clsClaimManager>();
    ReleaseOne<clsPriceAddManager>();
    ReleaseOne<clsPriceBaseManager>();
    ReleaseOne<clsPriceElmtManager>();
    ReleaseOne<clsPriceItemManager>();
    ReleaseOne<clsPricePartsManager>();
    ReleaseOne<clsCsEstimateManager>();
    ReleaseOne<clsMstEstimateManager>();
    ReleaseOne<clsCsItemManager>();
    ReleaseOne<clsMstItemManager>();
    ReleaseOne<clsCsMakeElmtManager>();
    ReleaseOne<clsMstMakeElmtManager>();
    ReleaseOne<clsCsCmpltElmtManager>();
    ReleaseOne<clsMstCmpltElmtManager>();
    ReleaseOne<clsCsEstAskManager>();
    ReleaseOne<clsProcKbnManager>();
    ReleaseOne<clsSysSettingManager>();
    ReleaseOne<clsBaseElmtSelectManager>();
    ReleaseOne<clsKDBManager>();
    ReleaseOne<clsOfficeManager>();
    ReleaseOne<clsEquipmentManager>();
}
