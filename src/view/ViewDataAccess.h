#pragma once
// A plot view's settings as a measurement reads them when it gives a channel's data in the view's
// forms: scope and frequency-domain settings, reference requests and FFT windows, and what the
// window itself answers (its active plot's vertical axis, the voltage reference it shows levels
// in, the refresh of its time plots).
#include "core/CChannelRef.h"
#include "core/PlotDataView.h"

class CTaveloDoc;
class CTaveloView;
struct PlotViewSettings;

class ViewDataAccess : public PlotDataView {
public:
    ViewDataAccess(PlotViewSettings& settings, CTaveloView& view) : m_settings(settings), m_view(view) {}

    CScopeSettings& Scope() override;
    FreqDomainSettings& FreqDomain() override;
    bool& StoreTimeReference() override { return m_storeTime; }
    // The Time Data settings' "Subtract with ref." itself: a missing reference turns it off there.
    bool& SubtractTimeReference() override;
    bool& StoreFreqReference() override { return m_storeFreq; }
    bool NoProcessingOrDCRemoved() const override;
    // The window's time-data filter and processing.
    bool ProcessTimeData(mlib::M<double>& data, double fs) override;
    bool MakeFFTWindow(mlib::M<double>& w, int type, int first, int last, bool half) override;
    bool IsActivePlotYAxisPlain() const override;
    // The frequency-domain reference measurement's channel, while its document holds it.
    bool GetReferenceData(mlib::M<double>& data, CChannelInfo& record) override;
    const CMeasurement* GetReferenceMeasurement() const override;
    void SetReference(const CChannelRef& ref) { m_reference = ref; }
    const CChannelRef& GetReference() const { return m_reference; }
    void SetDocument(const CTaveloDoc* document) { m_document = document; }
    void RefreshTimeDataPlots() override;
    int GetVoltageReference() const override;

private:
    PlotViewSettings& m_settings;
    CTaveloView& m_view;
    bool m_storeTime = false;
    bool m_storeFreq = false;
    CChannelRef m_reference;
    const CTaveloDoc* m_document = nullptr;
};
