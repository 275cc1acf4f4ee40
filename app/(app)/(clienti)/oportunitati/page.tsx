import { OpportunitiesBoard } from "@/components/opportunities/OpportunitiesBoard";

export default function Page() {
  return <OpportunitiesBoard />;
}
