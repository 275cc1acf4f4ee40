import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { DialogHost } from "@/components/ui/dialog-host";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { TeamMembersPage } from "./TeamMembersPage";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

function serve() {
  const seen = { roleChanges: [] as unknown[], removed: [] as string[] };
  service.use(
    http.get(`${BROWSER_API}/team/members`, () =>
      HttpResponse.json([{ user_id: 9, email: "ion@firma.ro", full_name: "", role_slug: "operator", role_name: "Operator", is_email_verified: false, is_active: true, invited_at: "2026-03-02T10:00:00Z" }]),
    ),
    http.get(`${BROWSER_API}/team/roles`, () =>
      HttpResponse.json([
        { id: 1, slug: "admin", name: "Administrator", is_system: true },
        { id: 2, slug: "operator", name: "Operator", is_system: true },
      ]),
    ),
    http.patch(`${BROWSER_API}/team/members/:id/role`, async ({ request }) => {
      seen.roleChanges.push(await request.json());
      return HttpResponse.json({});
    }),
    http.delete(`${BROWSER_API}/team/members/:id`, ({ params }) => {
      seen.removed.push(String(params.id));
      return HttpResponse.json({});
    }),
  );
  return seen;
}

describe("the team members page", () => {
  it("changes a role through the prompt, and the table's remove asks first while the card's does not", async () => {
    const seen = serve();
    renderPage(
      <>
        <TeamMembersPage />
        <DialogHost />
      </>,
    );
    const table = await screen.findByTestId("members-table");
    expect(within(table).getByText("Așteaptă")).toBeInTheDocument();
    await userEvent.click(within(table).getByRole("button", { name: "Operator" }));
    const prompt = await screen.findByRole("dialog");
    expect(within(prompt).getByText(/Rol nou pentru ion@firma.ro:/)).toHaveTextContent("admin — Administrator");
    const answer = within(prompt).getByRole("textbox");
    expect(answer).toHaveValue("operator");
    await userEvent.clear(answer);
    await userEvent.type(answer, " admin {Enter}");
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Rol actualizat."));
    expect(seen.roleChanges).toEqual([{ role_slug: "admin" }]);

    await userEvent.click(within(table).getByRole("button", { name: "Elimină ion@firma.ro" }));
    const confirm = await screen.findByRole("dialog");
    expect(confirm).toHaveTextContent("Elimini ion@firma.ro din firmă? (link inactivat — userul nu se șterge global)");
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(seen.removed).toEqual([]);

    await userEvent.click(within(screen.getByTestId("members-cards")).getByRole("button", { name: "Elimină" }));
    await waitFor(() => expect(seen.removed).toEqual(["9"]));
    expect(toasts.success).toHaveBeenCalledWith("User eliminat din firmă.");
  });
});
