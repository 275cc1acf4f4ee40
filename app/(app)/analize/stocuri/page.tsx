import { InventoryAnalyticsPage } from "@/components/analytics/InventoryAnalyticsPage";

export default function Page() {
  return <InventoryAnalyticsPage />;
}
