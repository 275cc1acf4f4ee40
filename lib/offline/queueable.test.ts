import { describe, expect, it } from "vitest";
import { mayQueueOffline, type QueueHints } from "./queueable";

describe("which writes may wait in the outbox", () => {
  it.each<[string, string, unknown, QueueHints | undefined, boolean]>([
    ["a new customer", "/clienti", { name: "Acme" }, undefined, true],
    ["a change that says it changes data", "/clienti/5", { name: "B" }, { changesData: true, queueOffline: true }, true],
    ["a POST that only asks (a lookup)", "/cui/lookup", { cui: "RO1" }, { changesData: false }, false],
    ["a check that only asks, even if marked queueable", "/transport/dispecerat/verifica", { trip_id: 1 }, { changesData: false, queueOffline: true }, false],
    ["a call meaning nothing later (a connection test)", "/integrations/smtp/test", {}, { queueOffline: false }, false],
    ["a sign-in call", "/auth/select-company", { company_id: 2 }, undefined, false],
    ["a body with a secret", "/integrations/stripe", { config: { client_secret: "s" } }, undefined, false],
  ])("%s: %s", (_label, path, body, hints, expected) => {
    expect(mayQueueOffline(path, body, hints)).toBe(expected);
  });
});
