import { describe, expect, it } from "vitest";
import { isSecretFieldName, mayQueueOffline, type QueueHints } from "./queueable";

const queued = { queueOffline: true } as const;

describe("which writes may wait in the outbox", () => {
  it.each<[string, string, unknown, QueueHints | undefined, boolean]>([
    ["a new customer whose screen says it waits", "/clienti", { name: "Acme" }, queued, true],
    ["a change that says it changes data", "/clienti/5", { name: "B" }, { changesData: true, queueOffline: true }, true],
    ["a POST that only asks (a lookup)", "/cui/lookup", { cui: "RO1" }, { changesData: false }, false],
    ["a check that only asks, even if marked queueable", "/transport/dispecerat/verifica", { trip_id: 1 }, { changesData: false, queueOffline: true }, false],
    ["a call whose answer is wanted now (a bank's link)", "/integrations/open-banking/connect", { institution_id: "BT" }, { queueOffline: false }, false],
    ["a sign-in call", "/auth/select-company", { company_id: 2 }, queued, false],
    ["a body with a secret named in English", "/integrations/stripe", { config: { client_secret: "s" } }, queued, false],
    ["a write that declares its secret, whatever its fields are called", "/integrations/x", { valoare: "s" }, { queueOffline: true, carriesSecret: true }, false],
    ["a write that declares a token-named field is no secret", "/oferte/3", { public_token: "abc" }, { queueOffline: true, carriesSecret: false }, true],
  ])("%s: %s", (_label, path, body, hints, expected) => {
    expect(mayQueueOffline(path, body, hints)).toBe(expected);
  });

  it.each([
    ...["password", "new_password", "parola", "parolaNoua", "pass", "pwd", "secret", "clientSecret", "token", "apikey", "api_key", "apiKey", "pin", "cod_acces", "codAcces", "cheie", "cheie_api"].map((name) => [name, true] as const),
    ...["name", "postal_code", "pinned", "is_pinned", "passenger_count", "cod_fiscal", "acces_portal", "description"].map((name) => [name, false] as const),
  ])("the field %s holds a credential: %s", (name, expected) => {
    expect(isSecretFieldName(name)).toBe(expected);
  });
});
