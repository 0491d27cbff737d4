#pragma once

#include <functional>
#include <utility>

// A platform effect that a test cannot watch (a message box, the beep,
// another program, the printer, the end of the run, a sign-in box) goes
// through a seam. Calling the seam makes the real call, unless a test has put
// a handler in its place for a while: an Override does, and the handler that
// stood before it comes back when the Override goes.
//
//     const auto quiet = Beep::sound.overrideWith([&] { ++beeps; });
template <typename Signature> class Seam;

template <typename Result, typename... Args> class Seam<Result(Args...)>
{
public:
    using Function = std::function<Result(Args...)>;

    explicit Seam(Function real)
        : m_real(std::move(real))
    {
    }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    Result operator()(Args... args) const
    {
        const Function& call = m_override ? m_override : m_real;
        return call(std::forward<Args>(args)...);
    }

    class [[nodiscard]] Override
    {
    public:
        Override(Seam& seam, Function handler)
            : m_seam(seam)
            , m_previous(std::exchange(seam.m_override, std::move(handler)))
        {
        }
        ~Override() { m_seam.m_override = std::move(m_previous); }
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        Seam& m_seam;
        Function m_previous;
    };

    // `handler` answers in place of the real call while the result lives.
    [[nodiscard]] Override overrideWith(Function handler)
    {
        return Override(*this, std::move(handler));
    }

private:
    Function m_real;
    Function m_override;
};
