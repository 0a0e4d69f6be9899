/*
 * Turns a spool result into the texts the user sees: the error window's message and recommendation
 * for a failed job, and the status line for a job the server took. Each failure kind has its own
 * message, built on a common heading. The printer name is quoted in the messages, and the server's
 * own words are appended when present.
 */
#include "print/spooler.h"

namespace zavro::print {

namespace {

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The server's words after a text of ours, when it said anything.
std::string WithSaid(std::string text, const std::string& said) {
    // Appends the server's words after a colon only when it said something; an empty said leaves
    // the text unchanged.
    if (!said.empty()) text += ": " + said;
    return text;
}

const char* StateText(JobState state) {
    switch (state) {
    case JobState::Pending: return "в очереди";
    case JobState::Held: return "задержано";
    case JobState::Processing: return "печатается";
    case JobState::Stopped: return "остановлено";
    case JobState::Cancelled: return "отменено";
    case JobState::Aborted: return "прервано";
    case JobState::Completed: return "выполнено";
    // Unknown, like any value outside the enum, falls through to the empty text, which SentText
    // treats as no state to show.
    case JobState::Unknown: break;
    }
    return "";
}

} // namespace

SpoolFailureText DescribeSpoolFailure(const SpoolResult& r) {
    const std::string head = "Ошибка печати - принтер не может начать работу\n";
    const std::string printer = Quoted(r.printer);
    switch (r.failure) {
    case SpoolFailure::NoServer:
        return {head + WithSaid("Сервер печати CUPS недоступен", r.said),
                "Проверьте, что служба печати CUPS запущена, и повторите печать; без принтера "
                "форму можно сохранить в файл PDF"};
    case SpoolFailure::NoPrinter:
        return {head + WithSaid("Сервер печати не знает принтер " + printer, r.said),
                "Выберите другой принтер или добавьте этот принтер в CUPS"};
    case SpoolFailure::PrinterStopped:
        return {head + WithSaid("Принтер " + printer + " остановлен", r.said),
                "Включите принтер (cupsenable " + r.printer +
                    ") и повторите печать или выберите другой принтер"};
    case SpoolFailure::JobRefused:
        return {head + WithSaid("Сервер печати не принял задание для принтера " + printer, r.said),
                "Разрешите очереди принтера принимать задания (cupsaccept " + r.printer +
                    ") и повторите печать или выберите другой принтер"};
    case SpoolFailure::DocumentNotSent:
        return {head + WithSaid("Форма передана на сервер печати не полностью, задание отменено",
                                r.said),
                "Проверьте связь с сервером печати CUPS и повторите печать"};
    case SpoolFailure::JobAborted:
        // The job number is included here because the server had already created the job before it
        // ended.
        return {head + WithSaid("Задание " + std::to_string(r.jobId) + " для принтера " + printer +
                                    " прервано сервером печати",
                                r.said),
                "Проверьте состояние принтера и журнал сервера печати и повторите печать"};
    case SpoolFailure::None: break;
    }
    // None, and any value outside the enum, get only the heading and a generic recommendation.
    return {head, "Проверьте подключение и готовность принтера"};
}

std::string SentText(const SpoolResult& r) {
    std::string text =
        "Форма отправлена на принтер " + Quoted(r.printer) + ": задание " + std::to_string(r.jobId);
    const std::string state = StateText(r.state);
    // For Unknown no brackets are added at all.
    if (!state.empty()) text += " (" + state + ")";
    return text;
}

} // namespace zavro::print
