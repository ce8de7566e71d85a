#pragma once

#include "catalogue/DataAccess.h"
#include "platform/core/StringList.h"

#include <QString>
#include <QVariantList>
#include <cstdint>

// The value lists offered for the default requirements: output signals, supply voltages, PN and,
// per measured quantity (0 temperature, 1 pressure, 2 level, 3 flow), DN, threads and sealing
// surfaces. Every operation appends to the caller's list and never empties it. A query that fails
// raises EDatabaseError naming its table, the rows read before it staying; the object shows no
// message of its own.
class CServiceBase {
public:
    // Following the settings of the source, or over the given ones; nothing is opened until a read.
    explicit CServiceBase(const catalogue::ConnectionSettingsSource& source);
    explicit CServiceBase(const catalogue::ConnectionSettings& settings);
    ~CServiceBase();
    CServiceBase(const CServiceBase&) = delete;
    CServiceBase& operator=(const CServiceBase&) = delete;

    void GetSurfaceNames(platform::StringList& list, std::int32_t quantity);
    void GetPNList(platform::StringList& list);
    void GetDNList(platform::StringList& list, std::int32_t quantity);
    void GetThreads(platform::StringList& list, std::int32_t quantity);
    void GetPowerSources(platform::StringList& list);
    void GetAnalogSignals(platform::StringList& list);
    void GetDiscreteSignals(platform::StringList& list);

    // Switches sorted mode off and orders the texts ascending by their numeric value (run's
    // decimal separator), equal values keeping their order. Two or more texts one of which is no
    // number raise EConvertError naming it, the list left in its order.
    static void SortNumeric(platform::StringList& list);

private:
    // The distinct values of a flange-table column of a quantity; false for no such quantity.
    bool ReadFlangeColumn(platform::StringList& list, std::int32_t quantity, const QString& column,
                          bool skipEmptyTemperature);
    void RunListQuery(const QString& table, const QString& statement, platform::StringList& list,
                      const QVariantList& values = {});

    catalogue::Connection Connection;
};

extern CServiceBase* ServiceBase;
