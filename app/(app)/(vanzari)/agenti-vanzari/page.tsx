import { SalesAgentsPage } from "@/components/sales-agents/SalesAgentsPage";

export default function Page() {
  return <SalesAgentsPage />;
}
