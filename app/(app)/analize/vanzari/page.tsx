import { SalesAnalyticsPage } from "@/components/analytics/SalesAnalyticsPage";

export default function Page() {
  return <SalesAnalyticsPage />;
}
