import { screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { DocviaLinksPage } from "./DocviaLinksPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();
const FAILED = "Nu am putut încărca documentele. Reîncearcă sau verifică linkul.";

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the company's Docvia page", () => {
  it("says the documents could not be read, with a retry that reads them again", async () => {
    let broken = true;
    service.use(
      http.get(`${BROWSER_API}/contabilitate/doc-via/links`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/contabilitate/doc-via/documents`, () =>
        broken ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ date_from: "2026-11-01", date_to: "2026-11-30", categories: {} }),
      ),
    );
    const u = userEvent.setup();
    renderPage(<DocviaLinksPage />);
    expect(await screen.findByText(FAILED)).toHaveAttribute("role", "alert");
    broken = false;
    await u.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    expect(await screen.findByText(/^Niciun document în perioada/)).toBeTruthy();
    expect(screen.queryByText(FAILED)).toBeNull();
  });
});
