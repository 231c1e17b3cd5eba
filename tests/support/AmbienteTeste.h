#pragma once

// Settings for tests, behind functions so that a test includes only the groups it sets itself and
// a new setting does not recompile every test.
namespace test {

// Every group of settings back to its defaults.
void ReiniciaAmbiente();

// Login on, user 1 logged in with the given profile (1 is the administrator).
void EntraComPerfil(int perfil = 1);

// A logged-in administrator and the sale settings of a shop that sells beyond stock and lets the
// price be changed (the sales and service-order fixtures).
void AmbienteDeVendas();

// Login off while it lives (no log lines written), then as it was.
class LoginDesligado {
public:
    LoginDesligado();
    ~LoginDesligado();
    LoginDesligado(const LoginDesligado&) = delete;
    LoginDesligado& operator=(const LoginDesligado&) = delete;

private:
    int antes_;
};

}  // namespace test
