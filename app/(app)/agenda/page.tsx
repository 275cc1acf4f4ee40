import { AgendaBoardsPage } from "@/components/agenda/AgendaBoardsPage";

export default function Page() {
  return <AgendaBoardsPage />;
}
