import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, alice, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { DocsEditorPage } from "./DocsEditorPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());
vi.mock("@/lib/ui/dialog-queue", () => ({ confirmDialog: vi.fn(async () => true) }));

const service = startTestService();

function serve(initial: Record<string, unknown>[]) {
  let rows = initial;
  const saved: Record<string, unknown>[] = [];
  const removed: string[] = [];
  service.use(
    http.get(`${BROWSER_API}/admin/docs/overrides`, () => HttpResponse.json(rows)),
    http.post(`${BROWSER_API}/admin/docs/override`, async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      saved.push(body);
      rows = [...rows.filter((r) => r.route !== body.route), { ...body, updated_at: String(saved.length) }];
      return HttpResponse.json(body);
    }),
    http.delete(`${BROWSER_API}/admin/docs/override`, ({ request }) => {
      const route = new URL(request.url).searchParams.get("route")!;
      removed.push(new URL(request.url).search);
      rows = rows.filter((r) => r.route !== route);
      return new HttpResponse(null, { status: 204 });
    }),
  );
  return { saved, removed };
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
});

describe("DocsEditorPage", () => {
  it("is for platform admins only", () => {
    signIn();
    renderPage(<DocsEditorPage />);
    expect(screen.getByText("Această pagină este doar pentru administratorii platformei.")).toBeInTheDocument();
  });

  it("opens an override with empty blocks over the built-in blocks, saves, and reverts", async () => {
    signIn({ ...alice, is_platform_admin: true });
    const seen = serve([{ route: "/facturi", title: "Titlul meu", summary: "Rezumatul meu", blocks: [], published: true, updated_at: "0" }]);
    renderPage(<DocsEditorPage />);
    const u = userEvent.setup();
    await u.type(await screen.findByPlaceholderText("Caută articol…"), "factur");
    const entry = await screen.findByRole("button", { name: /Facturi: cum emiți o factură.*modificat/ });
    await u.click(entry);
    expect(await screen.findByDisplayValue("Titlul meu")).toBeInTheDocument();
    expect(screen.getByDisplayValue("Rezumatul meu")).toBeInTheDocument();
    const blocks = screen.getAllByTestId("doc-block");
    expect(blocks.length).toBeGreaterThan(3);
    const first = within(blocks[0]).getByRole("textbox");
    const firstText = (first as HTMLTextAreaElement).value;

    await u.click(within(blocks[0]).getByRole("button", { name: "Mută în sus" }));
    expect(within(screen.getAllByTestId("doc-block")[0]).getByRole("textbox")).toHaveValue(firstText);
    await u.click(screen.getByRole("button", { name: "Sfat" }));
    expect(within(screen.getAllByTestId("doc-block").at(-1)!).getByText("Sfat")).toBeInTheDocument();

    await u.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Salvat. Apare instant în /ajutor."));
    expect(seen.saved[0]).toMatchObject({ route: "/facturi", title: "Titlul meu", published: true });
    expect((seen.saved[0].blocks as unknown[]).at(-1)).toEqual({ type: "tip", text: "" });

    await u.click(await screen.findByRole("button", { name: "Revino la implicit" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Revenit la varianta implicită."));
    expect(seen.removed).toEqual(["?route=%2Ffacturi"]);
    await waitFor(() => expect(screen.queryByText("modificat")).toBeNull());
  });
});
