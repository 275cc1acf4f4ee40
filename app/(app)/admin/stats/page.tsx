import { StatsPage } from "@/components/admin/platform/StatsPage";

export default function Page() {
  return <StatsPage />;
}
