// What the state check must find: a counter at namespace scope. The constant beside it
// must not be named.
namespace fixture {
int g_bumps = 0;
constexpr int kLimit = 3;
int Bump() { return g_bumps < kLimit ? ++g_bumps : g_bumps; }
}  // namespace fixture
