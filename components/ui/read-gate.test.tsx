import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError, PortalApiError } from "@/lib/api/api-error";
import { NATIVE_REFRESH_KEY } from "@/lib/api/native-refresh-token";
import { alice, DESKTOP_API, enterDesktop, firmaA, resetWorld, startTestService } from "@/lib/api/testing";
import { isSessionFromSnapshot, resetRestoreState, restoreSession } from "@/lib/auth/restore-session";
import { installSessionAuthHooks } from "@/lib/auth/session-hooks";
import { saveSessionSnapshot } from "@/lib/auth/snapshot";
import { useAuthStore } from "@/lib/auth/store";
import { NOT_FOUND_TEXT, ReadFailure, gateReads } from "./read-gate";

const failed = (error: unknown) => ({ data: undefined, isError: true, error, refetch: vi.fn(async () => undefined) });

describe("a record's read gate", () => {
  it.each([
    ["a 404", new ApiError(404, "not_found", "Nu există."), "Proiectul nu a fost găsit.", false],
    ["a 500 with no detail", new ApiError(500, null, null), "Eroare la încărcare.", true],
    ["a 403 with its own detail", new ApiError(403, "forbidden", "Fără acces la proiect."), "Fără acces la proiect.", true],
    ["a lost connection", new TypeError("Failed to fetch"), "Eroare la încărcare.", true],
  ])("after %s shows what the user needs, with a retry only where one can help", (_what, error, shown, retry) => {
    render(<>{gateReads([failed(error)], { notFound: <p>Proiectul nu a fost găsit.</p> })}</>);
    expect(screen.getByText(shown)).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Încearcă din nou" }) !== null).toBe(retry);
  });

  it.each([
    ["no detail", new ApiError(404, "not_found", null), NOT_FOUND_TEXT],
    ["the service's text", new ApiError(404, "not_found", "Inventarierea nu a fost găsită."), "Inventarierea nu a fost găsită."],
    ["the portal's bare status", new PortalApiError(404, "HTTP 404", false), NOT_FOUND_TEXT],
  ])("without a notFound tells a 404 with %s, but never offers a retry that could not find it", (_what, error, text) => {
    render(<>{gateReads([failed(error)])}</>);
    expect(screen.getByRole("alert").textContent).toBe(text);
    expect(screen.queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
  });

  it("a page that keeps only its way back for a missing record still says it is not there", () => {
    render(<>{gateReads([failed(new ApiError(404, "not_found", null))], { loading: null, notFound: null })}</>);
    expect(screen.getByRole("alert").textContent).toBe(NOT_FOUND_TEXT);
  });

  it("a failure given a retry drops it for a 404 only", () => {
    const retry = async () => undefined;
    const { rerender } = render(<ReadFailure error={new ApiError(404, "not_found", "Nu există.")} onRetry={retry} />);
    expect(screen.queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
    rerender(<ReadFailure error={new ApiError(503, "down", "Serviciul e în mentenanță.")} onRetry={retry} />);
    expect(screen.getByRole("button", { name: "Încearcă din nou" })).toBeTruthy();
  });
});

describe("a failure's lead", () => {
  it.each([
    [new ApiError(500, null, null), "Eroare la încărcarea facturilor: Necunoscută"],
    [new ApiError(503, "down", "Serviciul e în mentenanță."), "Eroare la încărcarea facturilor: Serviciul e în mentenanță."],
  ])("goes before the message, never before a bare status line", (error, text) => {
    render(<ReadFailure lead="Eroare la încărcarea facturilor: " error={error} fallback="Necunoscută" onRetry={async () => undefined} />);
    expect(screen.getByRole("alert").textContent).toBe(text);
  });
});

describe("a failure's retry while the session waits for the service", () => {
  const server = startTestService();
  beforeEach(async () => {
    await resetWorld();
    resetRestoreState();
  });
  afterEach(() => resetRestoreState());

  it("tries the session's restoration first, so the read asked again carries the renewed token", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    enterDesktop();
    saveSessionSnapshot({ user: alice, companies: [firmaA], selectedCompanyId: 1 });
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    let up = false;
    let renewals = 0;
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, () => {
        renewals += 1;
        return up ? HttpResponse.json({ access_token: "back" }) : HttpResponse.json({ detail: "Serviciu în mentenanță." }, { status: 503 });
      }),
      http.get(`${DESKTOP_API}/auth/me`, () => HttpResponse.json({ user: alice, companies: [firmaA], selected_company_id: 1 })),
    );
    installSessionAuthHooks();
    await restoreSession();
    expect(isSessionFromSnapshot()).toBe(true);

    // The service is down altogether for this read: only the restoration can bring the token.
    const tokens: Array<string | null> = [];
    const onRetry = vi.fn(async () => void tokens.push(useAuthStore.getState().accessToken));
    render(<ReadFailure error={new TypeError("Failed to fetch")} onRetry={onRetry} />);
    up = true;
    fireEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    await waitFor(() => expect(onRetry).toHaveBeenCalledTimes(1));
    expect(tokens).toEqual(["back"]);
    expect(renewals).toBe(2);
    expect(isSessionFromSnapshot()).toBe(false);
  });

  it("asks only the read again when nothing waits", async () => {
    const onRetry = vi.fn(async () => undefined);
    render(<ReadFailure error={new ApiError(500, null, null)} onRetry={onRetry} />);
    fireEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    await waitFor(() => expect(onRetry).toHaveBeenCalledTimes(1));
  });
});
