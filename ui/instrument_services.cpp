/*
 * Wires the instrument parts together and fills the replaceable callbacks with working defaults,
 * which useStyleConfig later points at the start-up settings.
 */
#include "ui/instrument_services.h"

#include "core/settings/style_config.h"

TInstrumentServices::TInstrumentServices(std::unique_ptr<TPythonSession> pythonSession,
                                         TFrameTimeouts timeouts)
    : connection(timeouts), loginWindows(logins), exchange(connection, logins),
      operations(exchange), python(std::move(pythonSession))
{
    // The login windows need the registry to be built, so the registry learns of its prompt
    // afterwards.
    logins.setPrompt(&loginWindows);
    askPeriod = [this](std::uint8_t& transferMode, TRealTime& from, TRealTime& to) {
        return periodForm.GetTimePeriod(transferMode, from, to);
    };
    startSampling = [this](TCommandExchange& link, QString& cycleName, std::uint8_t& err) {
        startSamplingDialog.StartSampling(link, cycleName, err);
    };
    getZfdValues = [](QString&, QString&, const QString&) { return false; };
    isClockSetAutomatically = [] { return false; };
}

void TInstrumentServices::useStyleConfig(const TDMStyleConfig& styleConfig)
{
    // Holds a reference and asks the settings on each call, whereas the temporary folder below is
    // read once, here.
    getZfdValues = [&styleConfig](QString& ip, QString& port, const QString& application) {
        return styleConfig.GetZfdValues(ip, port, application);
    };
    isClockSetAutomatically = [&styleConfig] { return styleConfig.IsSetRealtimeClockAutomatic(); };
    temporaryFolder = styleConfig.TmpPath();
}
