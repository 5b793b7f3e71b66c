#pragma once
// A plot view's settings as a measurement reads them when it gives a channel's data in the view's
// forms: scope and frequency-domain settings, reference requests and FFT windows.
#include "core/CChannelRef.h"
#include "core/PlotDataView.h"

class CTaveloDoc;
struct PlotViewSettings;

class ViewDataAccess : public PlotDataView {
public:
    explicit ViewDataAccess(PlotViewSettings& settings) : m_settings(settings) {}

    CScopeSettings& Scope() override;
    FreqDomainSettings& FreqDomain() override;
    bool& StoreTimeReference() override { return m_storeTime; }
    // The Time Data settings' "Subtract with ref." itself: a missing reference turns it off there.
    bool& SubtractTimeReference() override;
    bool& StoreFreqReference() override { return m_storeFreq; }
    bool NoProcessingOrDCRemoved() const override;
    // Time-data processing runs in the plot computations; the data stay as they are here.
    bool ProcessTimeData(mlib::M<double>& data, double fs) override;
    bool MakeFFTWindow(mlib::M<double>& w, int type, int first, int last, bool half) override;
    bool IsActivePlotYAxisPlain() const override { return true; }
    // The frequency-domain reference measurement's channel, while its document holds it.
    bool GetReferenceData(mlib::M<double>& data, CChannelInfo& record) override;
    const CMeasurement* GetReferenceMeasurement() const override;
    void SetReference(const CChannelRef& ref) { m_reference = ref; }
    const CChannelRef& GetReference() const { return m_reference; }
    void SetDocument(const CTaveloDoc* document) { m_document = document; }
    void RefreshTimeDataPlots() override {}
    int GetVoltageReference() const override { return 0; }

private:
    PlotViewSettings& m_settings;
    bool m_storeTime = false;
    bool m_storeFreq = false;
    CChannelRef m_reference;
    const CTaveloDoc* m_document = nullptr;
};
