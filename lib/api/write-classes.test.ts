// @vitest-environment node
// Every write of the client chooses, on its own call, whether it may wait in the outbox
// (`queueOffline: true`), is wanted now (`queueOffline: false`), only asks (`changesData: false`)
// or holds a secret (`carriesSecret: true`); and every write whose body has a field named like a
// credential says so. The calls are found in the source by the type checker, so a new call is
// caught the day it is written, and a shared options object (`{ ...publicCall }`) counts too.
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { isSecretFieldName } from "@/lib/offline/queueable";
import { surveyWrites, type WriteCall } from "./write-survey";

const root = path.resolve(__dirname, "../..");

const calls = surveyWrites();
/** A literal on every path of the call ("true", "false", or each by a condition); a plain `boolean` chooses nothing. */
const chosen = (value: string | undefined) => value !== undefined && value.split("|").every((kind) => kind === "true" || kind === "false");
const describeCall = (call: WriteCall) => `${call.name} (${call.method}, ${call.where})`;

describe("each write of the client says whether it may wait offline", () => {
  it("finds the writes of every API object", () => {
    // A guard on the walk itself: a broken survey would pass every rule below.
    expect(calls.length).toBeGreaterThan(400);
    expect(calls.some((call) => call.name === "suppliersApi.update" && call.method === "PATCH")).toBe(true);
  });

  it("has no write that left its class unchosen", () => {
    const unchosen = calls.filter(
      (call) => !chosen(call.options.queueOffline) && call.options.changesData !== "false" && call.options.carriesSecret !== "true",
    );
    expect(unchosen.map(describeCall)).toEqual([]);
  });

  it("never queues a write whose answer the screen opens or shows at once", () => {
    // The bank's consent link, the card provider's onboarding link, signing data, a new
    // document's number: each is used by the screen the moment it arrives.
    const now = ["openBankingApi.connect", "stripeApi.connect", "contractsApi.signNativePrepare", "contractsApi.adesStart", "invoicesApi.convertToInvoice", "coldChainApi.immobilize"];
    for (const name of now) {
      const found = calls.filter((call) => call.name === name);
      expect(found.length, name).toBeGreaterThan(0);
      for (const call of found) expect(call.options.queueOffline, describeCall(call)).toBe("false");
    }
  });

  it("declares every credential it sends", () => {
    const undeclared = calls
      .filter((call) => call.options.carriesSecret === undefined)
      .map((call) => ({ call, secrets: call.fields.filter(isSecretFieldName) }))
      .filter(({ secrets }) => secrets.length > 0)
      .map(({ call, secrets }) => `${describeCall(call)}: ${secrets.join(", ")}`);
    expect(undeclared).toEqual([]);
  });

  it("reads the source it walks", () => {
    // The stripe keys' call is found with its declared secret, so the rule above looks at real calls.
    const ownKeys = calls.find((call) => call.name === "stripeApi.setOwnKeys");
    expect(ownKeys?.options.carriesSecret).toBe("true");
    expect(ownKeys?.fields).toEqual(expect.arrayContaining(["secret_key"]));
    expect(readFileSync(path.join(root, "lib/api/stripe.ts"), "utf8")).toContain("setOwnKeys");
  });
});
