import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, router, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { ContractCommentsPanel, cutText } from "./ContractCommentsPanel";
import { ContractDetailPage } from "./ContractDetailPage";
import { ContractVersionsPanel } from "./ContractVersionsPanel";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());
vi.mock("@/lib/ui/use-path-segment", () => ({ usePathSegment: () => "105" }));

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
});

const comment = (id: string, over: Record<string, unknown> = {}) => ({
  id,
  contract_id: "9",
  body: `Comentariu ${id}`,
  anchor_text: "",
  anchor_offset: 0,
  resolved: false,
  author_name_snapshot: "Ana",
  is_from_client: false,
  created_at: "2026-12-01T10:00:00Z",
  ...over,
});

describe("the comments panel", () => {
  it("asks for resolved comments only once ticked, and cuts anchors at 100 characters in the list", async () => {
    const asked: string[] = [];
    const long = "a".repeat(130);
    service.use(
      http.get(`${BROWSER_API}/contracte-comentarii/contract/9`, ({ request }) => {
        const include = new URL(request.url).searchParams.get("include_resolved")!;
        asked.push(include);
        return HttpResponse.json({ items: include === "true" ? [comment("1", { anchor_text: long }), comment("2", { resolved: true })] : [comment("1", { anchor_text: long })] });
      }),
    );
    const onJump = vi.fn();
    renderPage(<ContractCommentsPanel contractId="9" onJumpToAnchor={onJump} />);
    await screen.findByText("Comentariu 1");
    expect(asked).toEqual(["false"]);
    expect(screen.getByRole("heading", { name: "Comentarii (1 active)" })).toBeInTheDocument();
    await userEvent.click(screen.getByTitle("Click pentru a localiza în document"));
    expect(onJump).toHaveBeenCalledWith(long, 0);
    expect(screen.getByTitle("Click pentru a localiza în document")).toHaveTextContent(`${"a".repeat(100)}…`);
    await userEvent.click(screen.getByLabelText("Include rezolvate"));
    await screen.findByText("Rezolvate (1)");
    expect(asked).toEqual(["false", "true"]);
  });

  it("quotes a pending selection cut at 120 characters and anchors the comment to it; without one the anchor is empty", async () => {
    const created: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/contracte-comentarii/contract/9`, () => HttpResponse.json({ items: [] })),
      http.post(`${BROWSER_API}/contracte-comentarii`, async ({ request }) => {
        created.push(await request.json());
        return HttpResponse.json(comment("5"), { status: 201 });
      }),
    );
    const selection = { text: "b".repeat(125), offset: 42 };
    const consume = vi.fn();
    const first = renderPage(<ContractCommentsPanel contractId="9" pendingSelection={selection} onConsumePendingSelection={consume} />);
    expect(screen.getByText(`„${"b".repeat(120)}…"`)).toBeInTheDocument();
    const add = screen.getAllByRole("button", { name: "Adaugă" }).at(-1)!;
    expect(add).toBeDisabled();
    await userEvent.type(screen.getByPlaceholderText("Scrie comentariul tău..."), "  De verificat  ");
    await userEvent.click(add);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Comentariu adăugat."));
    expect(consume).toHaveBeenCalled();
    first.unmount();
    renderPage(<ContractCommentsPanel contractId="9" />);
    await userEvent.click(screen.getByRole("button", { name: "Adaugă" }));
    await userEvent.type(screen.getByPlaceholderText("Scrie comentariul tău..."), "General");
    await userEvent.click(screen.getAllByRole("button", { name: "Adaugă" }).at(-1)!);
    await waitFor(() => expect(created).toHaveLength(2));
    expect(created).toEqual([
      { contract_id: "9", body: "De verificat", anchor_text: "b".repeat(125), anchor_offset: 42 },
      { contract_id: "9", body: "General", anchor_text: "", anchor_offset: 0 },
    ]);
    expect(cutText("scurt", 100)).toBe("scurt");
  });
});

describe("the panels of a contract the service no longer has", () => {
  it.each([
    ["versions", `${BROWSER_API}/contracte-versiuni/contract/9`, () => <ContractVersionsPanel contractId="9" />, "Salvează versiune curentă"],
    ["comments", `${BROWSER_API}/contracte-comentarii/contract/9`, () => <ContractCommentsPanel contractId="9" />, "Adaugă"],
  ])("%s: say it was not found, with no retry and nothing to add", async (_name, path, panel, add) => {
    service.use(http.get(path, () => HttpResponse.json({}, { status: 404 })));
    renderPage(panel());
    expect(await screen.findByRole("alert")).toHaveTextContent("Înregistrarea nu a fost găsită.");
    expect(screen.queryByRole("button", { name: "Încearcă din nou" })).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: add })).not.toBeInTheDocument();
  });

  it("a failed versions read still takes a new version beside its retry", async () => {
    service.use(http.get(`${BROWSER_API}/contracte-versiuni/contract/9`, () => HttpResponse.json({}, { status: 500 })));
    renderPage(<ContractVersionsPanel contractId="9" />);
    expect(await screen.findByRole("button", { name: "Încearcă din nou" }, { timeout: 5_000 })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Salvează versiune curentă" })).toBeEnabled();
  });
});

describe("the versions panel", () => {
  it("marks the newest as current with neither Diff nor Restore, and restores an older one after confirming", async () => {
    let restored = false;
    service.use(
      http.get(`${BROWSER_API}/contracte-versiuni/contract/9`, () =>
        HttpResponse.json({
          items: [
            { id: "v2", contract_id: "9", version_number: 2, summary: "", auto_saved: true, created_at: "2026-12-02T10:00:00Z", created_by_name: "Ana" },
            { id: "v1", contract_id: "9", version_number: 1, summary: "Prima", auto_saved: false, created_at: "2026-12-01T10:00:00Z", created_by_name: null },
          ],
        }),
      ),
      http.post(`${BROWSER_API}/contracte-versiuni/v1/restore`, () => ((restored = true), HttpResponse.json({ restored_from_version: 1, new_version_number: 4 }))),
      http.get(`${BROWSER_API}/contracte/9`, () => HttpResponse.json({})),
    );
    const before = vi.fn(async () => true);
    renderPage(<ContractVersionsPanel contractId="9" beforeRestore={before} />);
    await screen.findByText("Curentă");
    expect(screen.getByRole("heading")).toHaveTextContent("Istoric versiuni (2 versiuni)");
    expect(screen.getAllByRole("button", { name: "Diff" })).toHaveLength(1);
    await userEvent.click(screen.getByRole("button", { name: "Restore" }));
    await waitFor(() => expect(useDialogQueue.getState().queue[0]?.message).toBe("Restaurezi v1? Versiunea curentă va fi salvată ca backup automat."));
    useDialogQueue.getState().answer(useDialogQueue.getState().queue[0].id, true);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Restaurat din v1. Versiunea curentă: v4."));
    expect(before).toHaveBeenCalled();
    expect(restored).toBe(true);
  });

  it("does not restore when the unsaved edits could not be saved first", async () => {
    service.use(
      http.get(`${BROWSER_API}/contracte-versiuni/contract/9`, () =>
        HttpResponse.json({ items: [{ id: "v2", version_number: 2, auto_saved: false, created_at: "2026-12-02T10:00:00Z" }, { id: "v1", version_number: 1, auto_saved: false, created_at: "2026-12-01T10:00:00Z" }] }),
      ),
    );
    renderPage(<ContractVersionsPanel contractId="9" beforeRestore={async () => false} />);
    await userEvent.click(await screen.findByRole("button", { name: "Restore" }));
    await waitFor(() => expect(useDialogQueue.getState().queue).toHaveLength(1));
    useDialogQueue.getState().answer(useDialogQueue.getState().queue[0].id, true);
    // An unhandled restore request would fail the test.
    await new Promise((r) => setTimeout(r, 50));
    expect(toasts.success).not.toHaveBeenCalled();
  });
});

describe("the detail page of an addendum", () => {
  it("offers delete in any status but no new addendum, and deleting it opens its parent", async () => {
    service.use(
      http.get(`${BROWSER_API}/contracte/105`, () =>
        HttpResponse.json({
          id: "105",
          number: "CTR-1-AA1",
          name: "Prelungire",
          kind: "addendum",
          parent_contract_id: "101",
          parent_number: "CTR-1",
          source_type: "digital",
          status: "signed_by_client",
          currency: "RON",
          client_id: 1,
          content: { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "Se prelungește." }] }] },
          signature_company_format: "none",
          signature_client_format: "image",
          signed_client_at: "2026-12-01T10:00:00Z",
        }),
      ),
      http.post(`${BROWSER_API}/contracte/105/soft-delete`, () => HttpResponse.json({})),
      http.get(`${BROWSER_API}/contracte-versiuni/contract/105`, () => HttpResponse.json({ items: [] })),
      http.get(`${BROWSER_API}/contracte-comentarii/contract/105`, () => HttpResponse.json({ items: [] })),
    );
    renderPage(<ContractDetailPage />);
    await screen.findByRole("heading", { name: "CTR-1-AA1" });
    expect(screen.getByRole("link", { name: "la CTR-1" })).toHaveAttribute("href", "/contracte/101");
    expect(screen.getByTestId("contract-text")).toHaveTextContent("Se prelungește.");
    expect(screen.getByText("Firmă: Nesemnat")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Adaugă act adițional" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Șterge" }));
    await waitFor(() => expect(useDialogQueue.getState().queue[0]?.message).toMatch(/^Ștergi actul adițional CTR-1-AA1 — "Prelungire"\?/));
    useDialogQueue.getState().answer(useDialogQueue.getState().queue[0].id, true);
    await waitFor(() => expect(router.push).toHaveBeenCalledWith("/contracte/101"));
  });
});
