// Offline, a write the outbox does not keep (its answer is wanted now, it only asks, it holds a
// secret or a file) says that the connection is missing, in the client's wording for a write that
// could not leave, through every path a screen tells failures by. The writes are found in the
// source, so a new one is covered the day it is written.
import { http, HttpResponse } from "msw";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { sonnerMock, toasts } from "@/components/auth/test-support";
import { accountingApi } from "@/lib/api/accounting";
import { contractsApi } from "@/lib/api/contracts";
import { customerOrdersApi } from "@/lib/api/customer-orders";
import { drivingHoursApi } from "@/lib/api/driving-hours";
import { errorText } from "@/lib/api/error-text";
import { offersApi } from "@/lib/api/offers";
import { apiRequest } from "@/lib/api/request";
import { DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { transportNotificationsApi } from "@/lib/api/transport-notifications";
import { tenantVignettesApi } from "@/lib/api/transport-taxes";
import { surveyWrites, type WriteCall } from "@/lib/api/write-survey";
import { failureText } from "@/lib/contracts/token-signing";
import { countOutbox } from "@/lib/offline/outbox";
import { isAuthPath, unsentWriteText } from "@/lib/offline/queueable";
import { saveAndTell } from "./use-save-action";

vi.mock("sonner", () => sonnerMock());

const server = startTestService();
const MODIFICATION = unsentWriteText("modificarea");
const REQUEST = unsentWriteText("cererea");

type Network = "browser offline" | "service down";

beforeEach(async () => {
  await resetWorld();
  for (const fn of Object.values(toasts)) fn.mockReset();
  enterDesktop();
  signIn();
  setOfflineMode(true);
  server.use(http.all(`${DESKTOP_API}/*`, () => HttpResponse.error()));
});

function setNetwork(network: Network): void {
  setBrowserOnline(network === "service down");
}

/** A literal the call passes on some path of it ("true", "false|true"). */
const may = (kind: string | undefined, value: "true" | "false") => kind !== undefined && kind.split("|").includes(value);
/** The option as the call passes it on its path that is not queued. */
const chosen = (kind: string | undefined, notQueued: boolean): boolean | undefined =>
  kind === undefined ? undefined : may(kind, String(notQueued) as "true" | "false") ? notQueued : !notQueued;

/** Writes of the session (not public calls) that the outbox never keeps, on at least one path of theirs. */
function neverQueued(call: WriteCall): boolean {
  if (call.options.skipAuth === "true") return false;
  return call.formData || !may(call.options.queueOffline, "true") || may(call.options.queueOffline, "false") || may(call.options.changesData, "false") || may(call.options.carriesSecret, "true");
}

/** The call as the request function gets it, on its path the outbox does not keep. */
function sent(call: WriteCall): () => Promise<unknown> {
  const path = `${call.pathHead.startsWith("/") ? call.pathHead : "/"}x`;
  const body = call.method === "DELETE" ? undefined : call.formData ? new FormData() : {};
  return () =>
    apiRequest(path, {
      method: call.method,
      body,
      queueOffline: chosen(call.options.queueOffline, false),
      changesData: chosen(call.options.changesData, false),
      carriesSecret: chosen(call.options.carriesSecret, true),
    });
}

describe("offline, a write that cannot wait", () => {
  let writes: WriteCall[] = [];
  beforeAll(() => {
    writes = surveyWrites().filter(neverQueued);
  }, 120_000);

  it("finds the writes that cannot wait", () => {
    // A guard on the walk: the signed PDF's upload and "Facturează" are among them.
    expect(writes.length).toBeGreaterThan(100);
    expect(writes.map((call) => call.name)).toEqual(expect.arrayContaining(["contractsApi.uploadSignedPdf", "customerOrdersApi.toInvoice"]));
  });

  it.each<Network>(["browser offline", "service down"])("%s: each says the connection is missing, through the save path and the error text", async (network) => {
    setNetwork(network);
    const wrong: string[] = [];
    for (const call of writes) {
      const where = `${call.name} (${call.method}, ${call.where})`;
      const error = await sent(call)().then(
        () => null,
        (e: unknown) => e,
      );
      if (isAuthPath(call.pathHead)) {
        // Sign-in and account security keep their own failure.
        if (!(error instanceof TypeError)) wrong.push(`${where}: ${String(error)}`);
        continue;
      }
      const text = call.options.changesData === "false" ? REQUEST : MODIFICATION;
      if (errorText(error, "Eroare.") !== text) wrong.push(`${where}: errorText ${errorText(error, "Eroare.")}`);
      if (failureText(error, "Eroare.") !== text) wrong.push(`${where}: failureText ${failureText(error, "Eroare.")}`);
      toasts.error.mockReset();
      await saveAndTell(async () => {
        await sent(call)();
      }, "Eroare.");
      if (toasts.error.mock.calls[0]?.[0] !== text) wrong.push(`${where}: toast ${String(toasts.error.mock.calls[0]?.[0])}`);
    }
    expect(wrong).toEqual([]);
    expect(await countOutbox()).toBe(0);
  });

  // The screens that said only "Eroare." or the raw "Failed to fetch", through their own calls.
  it.each<[string, () => Promise<unknown>]>([
    ["\"Facturează\" on a customer order", () => customerOrdersApi.toInvoice(1)],
    ["an offer's conversion to an invoice", () => offersApi.convertToInvoice(1)],
    ["an offer's e-mail", () => offersApi.sendEmail(1, "a@b.ro")],
    ["a vignette's purchase", () => tenantVignettesApi.buy({ country_code: "BG", duration_code: "1w", plate_number: "B 01 ABC" })],
    ["the driving hours' recompute", () => drivingHoursApi.recompute()],
    ["the alerts' scan", () => transportNotificationsApi.scan()],
    ["\"Închide TVA\"", () => accountingApi.closePeriodVat(1)],
    ["the signed PDF's upload", () => contractsApi.uploadSignedPdf("101", new File(["%PDF"], "semnat.pdf", { type: "application/pdf" }), "pkcs7_pades")],
  ])("%s says the connection is missing, and nothing is queued", async (_what, call) => {
    for (const network of ["browser offline", "service down"] as const) {
      setNetwork(network);
      const error = await call().catch((e: unknown) => e);
      expect(errorText(error, "Eroare."), network).toBe(MODIFICATION);
      expect(failureText(error, "Upload eșuat."), network).toBe(MODIFICATION);
    }
    expect(await countOutbox()).toBe(0);
  });

  it("still fails as it is with device storage off", async () => {
    setOfflineMode(false);
    await expect(customerOrdersApi.toInvoice(1)).rejects.toBeInstanceOf(TypeError);
  });
});
