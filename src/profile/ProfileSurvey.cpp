#include "profile/ProfileSurvey.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

namespace vantrel::profile_yaml {

namespace {

/// Follows the events of the first two documents of a YAML text: counts the
/// values of the first and notes where the second is.
class DocumentSurvey final : public YAML::EventHandler {
public:
    int Documents() const { return m_documents; }
    TextSurvey Result() const {
        TextSurvey survey;
        survey.tooManyValues = m_tooManyValues;
        if (m_documents >= 2) {
            survey.secondDocument = m_secondPlace;
        }
        return survey;
    }

    void OnDocumentStart(const YAML::Mark& mark) override {
        if (++m_documents == 2) {
            m_secondPlace = mark;
        }
    }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        if (m_documents == 1) {
            Count(mark, 1);
        }
        Anchor(anchor, 1);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // An alias of a collection still open stands for that collection
        // (a cycle): the reader goes no deeper than it does elsewhere.
        const auto it = m_anchorValues.find(anchor);
        Value(mark, it != m_anchorValues.end() ? it->second : 1);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  const std::string&) override {
        Value(mark, 1);
        Anchor(anchor, 1);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        Open(mark, anchor);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        Open(mark, anchor);
    }
    void OnMapEnd() override { Close(); }

private:
    struct OpenCollection {
        YAML::anchor_t anchor;
        std::size_t valuesBefore;
    };

    /// A value that counts as `values` values: counted in the first document,
    /// taken as the second one's place when it is that document's first.
    void Value(const YAML::Mark& mark, std::size_t values) {
        if (m_documents == 1) {
            Count(mark, values);
        } else if (m_documents == 2 && !m_secondHasValue) {
            m_secondPlace = mark;
            m_secondHasValue = true;
        }
    }
    void Count(const YAML::Mark& mark, std::size_t values) {
        // The count stops just above the limit, so it cannot overflow.
        if (m_values <= kMaxProfileValues && values > kMaxProfileValues - m_values) {
            m_tooManyValues = mark;
        }
        m_values = std::min(m_values + values, kMaxProfileValues + 1);
    }
    void Anchor(YAML::anchor_t anchor, std::size_t values) {
        if (m_documents == 1 && anchor != YAML::NullAnchor) {
            m_anchorValues[anchor] = values;
        }
    }
    void Open(const YAML::Mark& mark, YAML::anchor_t anchor) {
        if (m_documents == 1) {
            m_open.push_back({anchor, m_values});
        }
        Value(mark, 1);
    }
    void Close() {
        if (m_documents == 1 && !m_open.empty()) {
            const OpenCollection collection = m_open.back();
            m_open.pop_back();
            Anchor(collection.anchor, m_values - collection.valuesBefore);
        }
    }

    int m_documents = 0;
    std::size_t m_values = 0;
    std::optional<YAML::Mark> m_tooManyValues;
    std::map<YAML::anchor_t, std::size_t> m_anchorValues;
    std::vector<OpenCollection> m_open;
    YAML::Mark m_secondPlace;
    bool m_secondHasValue = false;
};

}  // namespace

TextSurvey SurveyText(const std::string& text) {
    std::istringstream in(text);
    YAML::Parser parser(in);
    DocumentSurvey survey;
    try {
        while (survey.Documents() < 2 && parser.HandleNextDocument(survey)) {
        }
    } catch (const YAML::Exception&) {
        if (survey.Documents() < 2) {
            throw;
        }
        // A fault inside the second document adds nothing: it is one too many.
    }
    return survey.Result();
}

}  // namespace vantrel::profile_yaml
