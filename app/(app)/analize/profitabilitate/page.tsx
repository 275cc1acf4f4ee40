import { ProfitabilityAnalyticsPage } from "@/components/analytics/ProfitabilityAnalyticsPage";

export default function Page() {
  return <ProfitabilityAnalyticsPage />;
}
