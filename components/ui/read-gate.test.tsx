import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ApiError } from "@/lib/api/api-error";
import { ReadFailure, gateReads } from "./read-gate";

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
    ["no detail", new ApiError(404, "not_found", null), "Eroare la încărcare."],
    ["the service's text", new ApiError(404, "not_found", "Inventarierea nu a fost găsită."), "Inventarierea nu a fost găsită."],
  ])("without a notFound tells a 404 with %s, but never offers a retry that could not find it", (_what, error, text) => {
    render(<>{gateReads([failed(error)])}</>);
    expect(screen.getByRole("alert").textContent).toBe(text);
    expect(screen.queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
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
