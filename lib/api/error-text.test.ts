import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { ApiError, apiClient, fetchAuthenticatedText, getBlob } from "./client";
import { UnsentWriteError } from "@/lib/offline/queueable";
import { errorText, serviceUnreachable } from "./error-text";
import { PortalApiError, portalApiBase, portalRequest } from "./portal";
import { BROWSER_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "./testing";

const server = startTestService();
const FALLBACK = "Eroare la actualizare modul.";

beforeEach(async () => {
  await resetWorld();
  signIn();
});

const failureOf = (call: Promise<unknown>) => call.then(() => expect.unreachable("the call succeeded"), (e: unknown) => e);

describe("errorText over the staff client's failures", () => {
  it.each([
    ["a body detail", () => HttpResponse.json({ detail: "Modulul nu poate fi oprit." }, { status: 400 }), "Modulul nu poate fi oprit."],
    ["a validation list", () => HttpResponse.json({ detail: [{ msg: "câmp lipsă" }] }, { status: 422 }), "câmp lipsă"],
    ["a 500 with {}", () => HttpResponse.json({}, { status: 500, statusText: "Internal Server Error" }), FALLBACK],
    ["a body that is not JSON", () => new HttpResponse("<html>oops</html>", { status: 500, statusText: "Internal Server Error" }), FALLBACK],
    ["a proxy's 502 with neither body nor status text", () => new HttpResponse(null, { status: 502 }), FALLBACK],
    ["an empty detail", () => HttpResponse.json({ detail: "" }, { status: 400, statusText: "Bad Request" }), FALLBACK],
  ])("%s", async (_label, answer, shown) => {
    server.use(http.post(`${BROWSER_API}/setari/modul`, answer));
    const error = await failureOf(apiClient.post("/setari/modul", { on: true }));
    expect(error).toBeInstanceOf(ApiError);
    expect(errorText(error, FALLBACK)).toBe(shown);
  });

  it("keeps the status text as the error's detail for callers that read it", async () => {
    server.use(http.get(`${BROWSER_API}/rapoarte`, () => HttpResponse.json({}, { status: 500, statusText: "Internal Server Error" })));
    const error = (await failureOf(apiClient.get("/rapoarte"))) as ApiError;
    expect(error).toMatchObject({ status: 500, code: "error", detail: "Internal Server Error", hasOwnDetail: false });
  });

  it("answers the fallback for a network failure", async () => {
    server.use(http.get(`${BROWSER_API}/rapoarte`, () => HttpResponse.error()));
    expect(errorText(await failureOf(apiClient.get("/rapoarte")), FALLBACK)).toBe(FALLBACK);
  });

  it("shows the offline text of a read that has no saved copy", async () => {
    enterDesktop();
    setOfflineMode(true);
    setBrowserOnline(false);
    const shown = errorText(await failureOf(apiClient.get("/rapoarte")), FALLBACK);
    expect(shown).toMatch(/^Ești offline/);
  });

  it.each([
    ["getBlob", () => getBlob("/export.pdf")],
    ["fetchAuthenticatedText", () => fetchAuthenticatedText("/export.pdf")],
  ])("answers the fallback for a %s failure whose body says nothing", async (_label, call) => {
    server.use(http.get(`${BROWSER_API}/export.pdf`, () => new HttpResponse("bad gateway", { status: 502 })));
    const error = (await failureOf(call())) as ApiError;
    expect(error.detail).toBe("HTTP 502");
    expect(errorText(error, "Export eșuat.")).toBe("Export eșuat.");
  });

  it("shows a download's body detail", async () => {
    server.use(http.get(`${BROWSER_API}/export.pdf`, () => HttpResponse.json({ detail: "Perioadă fără date." }, { status: 404 })));
    expect(errorText(await failureOf(fetchAuthenticatedText("/export.pdf")), "Export eșuat.")).toBe("Perioadă fără date.");
  });

  it("answers the fallback for anything that is not a client error", () => {
    expect(errorText(new Error("boom"), FALLBACK)).toBe(FALLBACK);
    expect(errorText(undefined, FALLBACK)).toBe(FALLBACK);
  });
});

describe("errorText over the portal client's failures", () => {
  it.each([
    ["a body detail", () => HttpResponse.json({ detail: "Factura este deja plătită." }, { status: 409 }), "Factura este deja plătită."],
    ["a 500 with {}", () => HttpResponse.json({}, { status: 500 }), "Eroare."],
    ["a body that is not JSON", () => new HttpResponse("Bad gateway", { status: 502 }), "Eroare."],
  ])("%s", async (_label, answer, shown) => {
    server.use(http.get(`${portalApiBase()}/portal-client/invoices`, answer));
    const error = await failureOf(portalRequest("/portal-client/invoices"));
    expect(error).toBeInstanceOf(PortalApiError);
    expect(errorText(error, "Eroare.")).toBe(shown);
  });
});

describe("a failure for want of the service", () => {
  it.each([
    ["no network (the platform's own error)", new TypeError("Failed to fetch"), true],
    ["an offline read with no copy", new ApiError(0, "offline", "Ești offline."), true],
    ["a write kept off the device", new UnsentWriteError(), true],
    ["a refusal of the service", new ApiError(403, "forbidden", "Asistentul AI nu este activ."), false],
    ["the service down behind its gateway", new ApiError(503, null, null), true],
    ["the service in maintenance, saying so", new ApiError(503, "maintenance", "Serviciul e în mentenanță."), false],
    ["an answer of the wrong shape", new ApiError(502, "malformed_answer", "Răspuns neașteptat de la serviciu (x).", false), false],
    ["a portal failure", new PortalApiError(500, "HTTP 500", false), false],
  ])("%s: %s", (_what, error, unreachable) => {
    expect(serviceUnreachable(error)).toBe(unreachable);
  });
});
